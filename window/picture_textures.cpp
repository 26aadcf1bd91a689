/*
 * Uploads a picture to OpenGL when it is first asked for and hands back the same texture
 * afterwards. Each request stamps the entry with the caller's frame number, and forgetUnused
 * compares those stamps to decide what to delete. The object's creation, use and destruction all
 * need the GL context current.
 */
#include "picture_textures.h"

namespace window {

PictureTextures::~PictureTextures() {
  for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
}

GLuint PictureTextures::of(const std::shared_ptr<const eng::Picture>& p, uint64_t frame) {
  // The sizes are multiplied as size_t so that large ones do not overflow int; a 2 x 3 picture
  // needs 24 bytes.
  if (!p || p->width < 1 || p->height < 1 ||
      p->pixels().size() < static_cast<size_t>(p->width) * static_cast<size_t>(p->height) * 4)
    return 0;
  Texture& t = textures_[p.get()];
  t.lastFrame = frame;
  if (t.id) return t.id;
  t.picture = p;
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p->width, p->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, p->pixels().data());
  if (use_ == Use::Scene) {
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  } else {
    // Without smaller copies the filter must be set, as GL's default one expects them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return t.id;
}

// `frame` must not be behind a stamp, or the unsigned difference wraps to a huge number. With
// keepFrames 600, a texture last used at 100 stays at 700 and goes at 701.
void PictureTextures::forgetUnused(uint64_t frame, uint64_t keepFrames) {
  for (auto it = textures_.begin(); it != textures_.end();)
    if (frame - it->second.lastFrame > keepFrames) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
}

}  // namespace window
