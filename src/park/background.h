#pragma once
// The game sent to the background (the phone's home button, another tab shown): in the park it
// opens the pause dialog, as the pause button does, so the player comes back to a game that
// waited; elsewhere nothing needs to stop. Coming back leaves the dialog open for the player.
namespace park {

// True when it opened the pause dialog.
bool pauseForBackground();

}  // namespace park
