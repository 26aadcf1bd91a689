#pragma once
// The GL textures of the game's pictures, sent once each and let go some frames after the last
// use, so a picture that goes away (a skin swapped, an icon replaced) does not hold video
// memory for the rest of the run.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/ui.h"
#include "gl.h"

namespace window {

class PictureTextures {
 public:
  // Scene textures repeat across a surface and are seen at a slant, so they get their smaller
  // copies; the screen's pictures are drawn at about their own size.
  enum class Use { Scene, Screen };
  explicit PictureTextures(Use use) : use_(use) {}
  ~PictureTextures();
  PictureTextures(const PictureTextures&) = delete;
  PictureTextures& operator=(const PictureTextures&) = delete;

  // The texture of `p`, sent on its first use in a run; 0 for a picture whose pixels do not
  // fill its size.
  GLuint of(const std::shared_ptr<const eng::Picture>& p, uint64_t frame);
  // Lets go of the textures not used in the last `keepFrames` frames.
  void forgetUnused(uint64_t frame, uint64_t keepFrames);

 private:
  struct Texture {
    std::shared_ptr<const eng::Picture> picture;  // kept, so its address is not reused
    GLuint id = 0;
    uint64_t lastFrame = 0;
  };
  Use use_;
  std::unordered_map<const eng::Picture*, Texture> textures_;
};

}  // namespace window
