#include "tour.h"

namespace app {

// ======================================================================================
// THE TOUR: the typical visit, in the command set of `waterpark run` (see --help).
// It starts from an empty store. The numbered headings are the steps of the visit; extend
// it here, in order, as the game grows (rides after step 3, then the slide, tube and pool
// of steps 4 to 7). A scene loaded at the end of a frame starts on the next one, so each
// arrival waits a little before touching the new screen.
// ======================================================================================
const char* tourScript() {
  return R"(# 1. The launch scene hands over to the main menu after its splash.
wait 3.5
expect scene MainMenu
expect label CoinText 0
press PlayButton
expect active Loading true
wait 4
# 1. Character selection: character 3 in its owned skin 0.
expect scene CharcterSelection
wait 0.5
expect key SelectedCharacter 0
expect key Kid3Skin0 1
expect label CoinText  0
press CharacterButton3
press Kid3SkinButton0
expect key SelectedCharacter 3
expect key SelectedKidSkin 0
expect active BuySkinButton false
press SelectButton
wait 4
# 2. The start point: the screen stores 13 on opening, then the chosen point.
expect scene ModeSelection
wait 0.5
expect key ModeNo 13
press StartPointButton4
expect key ModeNo 4
press NextButton
wait 4
# 3. The park: character 3 in skin 0, walking from start point 4.
expect scene Level1
wait 1
expect log Selected Skin: 0
expect player walking
expect label CoinText 0
show
# 3. Pause, resume and restart.
press PauseButton
expect active PauseDial true
wait 1
press ResumeButton
expect active PauseDial false
wait 1
press PauseButton
press RestartButton
frames 1
expect scene Level1
wait 1
expect active PauseDial false
expect player walking
expect key SelectedCharacter 3
expect key ModeNo 4
show
)";
}

}  // namespace app
