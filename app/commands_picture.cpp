// The picture as the library decides it: the frame record of the screen's view at the
// display's size and quality level, built as a window would build it (it only draws it).
#include <string>

#include "command_table.h"
#include "engine/engine.h"
#include "engine/frame_builder.h"
#include "engine/frame_record.h"
#include "lookup.h"
#include "platform/display.h"
#include "session.h"

namespace app {
namespace {

// A record of this frame from a builder of its own: what is culled and drawn, with nothing
// merged yet (merging waits for solids to keep still while a display draws).
const eng::FrameRecord& record(Session& s, eng::FrameRecord& r) {
  // The builder lives only for this call, so no builder state carries over from one command to the
  // next. The result goes into the caller's record, and the returned reference is that same
  // record, so it lasts as long as the caller's variable.
  eng::FrameBuilder builder;
  const eng::Display& d = eng::display();
  builder.build(r, s.engine(), eng::screenCamera(s.engine()), d.width, d.height, eng::renderQuality(d.qualityLevel));
  return r;
}

// These are the words expectCulled accepts as WHY, and it compares them as text. A word changed
// here must change in that check and in the help too. Messages use eng::culledName instead.
const char* reasonWord(eng::Culled c) {
  switch (c) {
    case eng::Culled::PastDrawDistance: return "distance";
    case eng::Culled::Speck: return "speck";
    case eng::Culled::OutOfView: return "view";
  }
  // Reached only by a value outside the three named reasons. With no default case, a compiler that
  // checks enum switches can point out a reason added later.
  return "view";
}

Outcome picture(Session& s, Args& a) {
  a.end();
  eng::FrameRecord made;
  const eng::FrameRecord& r = record(s, made);
  // The array is indexed by the numeric value of eng::Culled, so the reasons must be numbered 0 to
  // 2 in the order the culled line prints them: distance, speck, view. A new reason needs a larger
  // array and a new column.
  size_t seeThrough = 0, culled[3] = {};
  for (const eng::DrawItem& i : r.items) seeThrough += eng::passOfKey(i.key) == eng::DrawPass::SeeThrough;
  for (const eng::CulledRecord& c : r.culled) ++culled[static_cast<int>(c.why)];
  size_t far = 0;
  // Only a seen figure counts as being in its far parts, while the total counts every figure
  // record. With 5 records, 3 seen and 1 of those in far parts, the line reads "figures 5 (1 in
  // their far parts)".
  for (const eng::FigureRecord& f : r.figures) far += f.seen && f.farParts;
  std::ostream& out = s.out();
  out << "picture: " << r.width << " x " << r.height << ", quality " << eng::display().qualityLevel << ", view "
      << (r.camera ? r.camera->object().name : std::string("none")) << ", draw distance " << r.reach << " m\n";
  out << "  draws: " << r.items.size() << " (" << seeThrough << " see-through), figures " << r.figures.size() << " ("
      << far << " in their far parts)\n";
  out << "  culled: " << culled[0] << " past the draw distance, " << culled[1] << " specks, " << culled[2]
      << " out of view\n";
  if (r.shadows)
    out << "  shadow casters: still " << r.map(eng::ShadowMapKind::Still).casters.size() << ", near movers "
        << r.map(eng::ShadowMapKind::NearMovers).casters.size() << ", far movers "
        << r.map(eng::ShadowMapKind::FarMovers).casters.size() << "\n";
  else
    out << "  no shadows\n";
  return {};
}

Outcome expectDrawn(Session& s, Args& a) {
  const std::string name = a.name("an object name or child path");
  const eng::Object* o = findObject(s.engine(), name);
  if (!o) return failed("expected " + quoted(name) + " drawn but found no such object");
  eng::FrameRecord made;
  const eng::FrameRecord& r = record(s, made);
  // A draw item is enough to count as drawn. A figure's record is not, because it must also be
  // marked seen.
  if (r.itemOf(*o) || (r.figureOf(*o) && r.figureOf(*o)->seen)) return {};
  const eng::CulledRecord* c = r.culledOf(*o);
  return failed("expected " + quoted(name) + " drawn but found it " +
                (c ? std::string("culled: ") + eng::culledName(c->why) : std::string("not in the view at all")));
}

Outcome expectCulled(Session& s, Args& a) {
  const std::string want = a.need("why: distance, speck or view");
  // A wrong WHY is a mistake in the script and throws. An object that is missing or not culled is
  // a failed expectation and comes back as an outcome.
  if (want != "distance" && want != "speck" && want != "view")
    throw ArgError("expect culled needs why first: distance, speck or view, not " + quoted(want));
  const std::string name = a.name("an object name or child path");
  const eng::Object* o = findObject(s.engine(), name);
  if (!o) return failed("expected " + quoted(name) + " culled but found no such object");
  eng::FrameRecord made;
  const eng::FrameRecord& r = record(s, made);
  const eng::CulledRecord* c = r.culledOf(*o);
  // The reason must match as well as the culling. If "speck" is wanted and the object was left out
  // as PastDrawDistance, reasonWord gives "distance", the test fails and the message tells the
  // reason found.
  if (c && want == reasonWord(c->why)) return {};
  return failed("expected " + quoted(name) + " culled (" + want + ") but found it " +
                (c ? std::string("culled: ") + eng::culledName(c->why)
                   : std::string(r.itemOf(*o) ? "drawn" : "not in the view at all")));
}

constexpr Command kPicture[] = {
    {"picture", "picture",
     "print the frame record of the screen's view at the display's size and\nquality: the view, its draws, what is "
     "culled and why, the shadow casters",
     picture},
};

constexpr Expectation kPictureExpectations[] = {
    {"drawn", "drawn NAME", "the object NAME (a solid or a figure) is drawn in the screen's view", expectDrawn},
    {"culled", "culled WHY NAME",
     "the object NAME is left out of the screen's view: WHY is distance\n(past the draw distance), speck (a pixel or "
     "smaller) or view (out of view)",
     expectCulled},
};

}  // namespace

// The tables have static storage, so the spans stay valid for the whole program, and their length
// follows the array when an entry is added.
std::span<const Command> pictureCommands() { return kPicture; }
std::span<const Expectation> pictureExpectations() { return kPictureExpectations; }

}  // namespace app
