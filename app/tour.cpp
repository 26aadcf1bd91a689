/*
 * Hands the caller one string literal holding a whole scripted visit, so the commands and the
 * results they must give sit side by side in the text. Canned web answers, settings and network
 * state are set first, because the menu reads them while it starts. After that, lines that press,
 * walk, hold or wait drive the game, and `expect` lines check what came of it. Steps are not
 * independent: the coins, stored choices and elapsed frames left by one are the starting point of
 * the next, so inserting or moving a step changes the numbers that later checks need.
 */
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
  // The literal lives as long as the program, so nobody frees it. Being raw, it takes JSON quotes
  // unescaped, but a closing parenthesis directly followed by a double quote would end it early.
  // The coin checks form one chain: 100 - 15 - 20 - 25 + 1 - 30 = 11 after the bumper cars, then
  // 11 + 100 - 40 - 20 + 5 = 56 after the slide. Waits are part of the checks: 2.5 s falls inside
  // the 5 s lift ride, 2.5 + 2.7 = 5.2 s just past it. Any frame added before step 3a shifts the
  // arm from -876, which is 204 degrees, the same orientation as 336 180 180.
  return R"(# 1. The publisher's list of its other apps, as its server answers it (the offline stand-in).
http https://promo.splashlane.example/waterpark/crosspromo.json text {"Version": 3, "AppsList-Android": [{"AppTitle": "Ferris Wheel Fun", "IconUrl": "https://promo.splashlane.example/icons/ferris.png", "Id": "com.splashlane.ferris"}, {"AppTitle": "Go-Kart Kids", "IconUrl": "https://promo.splashlane.example/icons/karts.png", "Id": "com.splashlane.karts"}], "AppsList-iOS": []}
http https://promo.splashlane.example/icons/ferris.png image 128 128
http https://promo.splashlane.example/icons/karts.png image 96 96
# 1. The remote settings of this visit turn ads on; the device is on wifi and its pings
#    come back in 80 ms, fast enough for ads.
remote Ads_Status true
net reachable wifi
net ping 80
# 1. The launch scene hands over to the main menu after its splash; the promotion panel
#    fetches the list and its icons, caches them and shows one of the apps. The main menu
#    reads the ad configuration and probes the internet; the first main-menu call of a
#    run shows no ad.
wait 3.5
expect scene MainMenu
expect label CoinText 0
http wait
expect log SelfCrossPromo: Descriptor downloaded
expect log SelfCrossPromo: First time file load
expect file Vantor_SelfCrossPromo.json exists
expect file SelfCrossPromo_0.png exists
expect file SelfCrossPromo_1.png exists
expect active PromoPanel true
expect picture PromoImage 96 96
press PromoPlayButton
expect platform open url https://play.google.com/store/apps/details?id=com.splashlane.karts
press ClosePromoButton
expect active PromoPanel false
expect shown nothing
# 1. The ad kit's video button: the video network plays a rewarded video to its end, and a
#    toast says the reward was added (no purpose is pending yet, so nothing is credited).
press WatchVideoButton
wait 1
expect log The ad was successfully shown.
expect log Reward Received and Video Type0
expect platform toast: Reward hase added
expect shown video rewardedVideo
# 1. The settings panel: one step down to Medium quality.
press SettingsButton
wait 0.1
press QualityDownButton
expect label QualityText Medium
press CloseSettingsButton
press PlayButton
expect active Loading true
wait 4
# 1. Character selection: character 3 in its owned skin 0. The selection screen shows an
#    AdMob interstitial once the probe has answered.
expect scene CharcterSelection
wait 0.5
expect shown admob interstitial
expect key SelectedCharacter 0
expect key Kid3Skin0 1
expect label CoinText  0
press CharacterButton3
# 1. Too few coins for Leo's lifeguard skin: the coin store opens, and two videos on its
#    second slot pay its 50 coins.
press Kid3SkinButton1
press BuySkinButton
expect log go to Store
expect active StorePanel true
wait 0.1
press WatchVideoButton2
wait 1
expect key GetWatchVideo2 1
press WatchVideoButton2
wait 1
expect key GetWatchVideo2 0
expect key Cash 50
press CloseStoreButton
press BuySkinButton
expect key Kid3Skin1 1
expect key Cash 0
press Kid3SkinButton0
expect key SelectedCharacter 3
expect key SelectedKidSkin 0
expect active BuySkinButton false
press SelectButton
wait 4
# 2. The start point: the screen stores 13 on opening, then the chosen point. The two store
#    videos came first; this selection screen shows AdMob's interstitial too.
expect scene ModeSelection
wait 0.5
expect shown video rewardedVideo, video rewardedVideo, admob interstitial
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
# 3. Pause, resume and restart. The pause dialog shows the video network's interstitial.
press PauseButton
expect active PauseDial true
wait 1
expect shown video interstitial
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
# 3. The fun fair. No coins yet: the swing's ticket cannot be paid, a ticket video boards.
walk Swing1Zone
wait 0.2
expect active TicketBoxDialouge true
expect label PriceText -10
press BuyTicketButton
expect log CASH BEFORE : 0
expect player walking
ads video ready
ads video next finished
press WatchVideoTicketButton
wait 1
expect log Reward Received and Video Type4
expect player riding Swing
expect key Cash 0
press ExitButton
wait 0.5
expect player walking
# 3. The ticket video, then the end of the ride: the game-end waterfall (Chartboost is off)
#    shows AdMob's interstitial.
expect shown video rewardedVideo, admob interstitial
# 3. The park's video button pays 100 coins.
press FreeCoinsButton
wait 1
expect log Reward Received and Video Type2
expect key Cash 100
expect label CoinText 100
# 3. The swing carousel and the elephant, paid in coins.
walk SwingCorselZone
wait 0.2
press BuyTicketButton
expect player riding SwingCorsel
expect key Cash 85
press ExitButton
wait 0.5
walk ElephantZone
wait 0.2
expect label ObjectiveText Want to enjoy Animal Ride ?
press BuyTicketButton
expect player riding Elephant
expect key Cash 65
wait 2
press ExitButton
wait 0.5
expect player walking
# 3. The car: drive over the coin ahead on the track.
walk CarZone
wait 0.2
press BuyTicketButton
expect player riding Car
expect key Cash 40
hold Vertical 1
wait 1.5
release Vertical
expect log COIN
expect key Cash 41
press ExitButton
wait 0.5
expect player walking
# 3. The bumper cars: through the arena's entrance, against four opponents.
walk ArenaEntrance
wait 0.2
expect active BumperArena true
walk BumperCarZone
wait 0.2
press BuyTicketButton
expect player riding BumperCar
expect key Cash 11
expect active AiBumperCar0(Clone) true
expect active AiBumperCar3(Clone) true
wait 1
press ExitButton
wait 0.5
expect active AiBumperCar0(Clone) false
expect active BumperCar false
expect player walking
# 3. Too few coins for the horse and the boat: two more ticket videos.
walk HorseZone
wait 0.2
press BuyTicketButton
expect log CASH BEFORE : 11
press WatchVideoTicketButton
wait 1
expect player riding Horse
press ExitButton
wait 0.5
walk BoatZone
wait 0.2
press WatchVideoTicketButton
wait 1
expect player riding Boat
expect active Boat true
press ExitButton
wait 0.5
expect active Boat false
expect player walking
expect key Cash 11
show
# 3a. The fair rides turn by their laws, alike on every run of seed 1: 876 frames into the
#     park the Topspin's first run (towards negative angles, a degree a frame) has its arm at
#     -876 degrees, and the Flyaway's boom is on its way up.
expect field Topspin RideTopspin arm_rot -876 0.01
expect field Topspin RideTopspin arm_direction false
expect rotation Topspin/rotationsarm_achse 336 180 180
expect field Flyaway RideFlyaway arm_mode 1
# 3b. A few steps with the keyboard: W walks the character ahead for a second at its 1.5 m/s,
#     then D turns it for half a second at 120 degrees a second.
key W down
wait 1
key W up
expect position Leo(Clone) 83.5 0 -108 0.05
key D down
wait 0.5
key D up
expect rotation Leo(Clone) 0 150 0 0.5
expect player walking
# 4. Slide 2: 11 coins do not pay its 40; the park's video pays 100, then the ticket is paid
#    and the figure rides up in the lift (5 s), with no exit button on the way.
walk Lift2
wait 0.2
expect active TicketBoxDialouge true
expect label PriceText -40
press BuyTicketButton
expect log CASH BEFORE : 11
expect player walking
press FreeCoinsButton
wait 1
expect key Cash 111
expect shown ..., video rewardedVideo
press BuyTicketButton
expect key Cash 71
expect player in lift
expect active ExitButton false
wait 2.5
expect player in lift
wait 2.7
expect player walking
# 5. At the top: the tube spot shows the tube panel; tube 1, the banana, costs 20.
walk TubeSpot2
wait 0.2
expect active TubeSelectionPanel true
press TubeButton1
expect log Banana Tube Selected
expect key Cash 51
expect active TubeSelectionPanel false
expect player sliding
# 6. Down the slide (it starts 2 s after the choice), steering right for a while; the five
#    coins on slide 2 are credited one by one; the slide end flings the figure off in slow
#    motion and the walking character lands in the pool swimming.
hold Horizontal 1
wait 3
release Horizontal
expect player sliding
expect log COIN
wait 3.5
expect log Exit
expect log Active Cube Again
expect key Cash 56
wait 1.5
expect player swimming
# 7. Out of the pool by the east ladder: swimming ends.
walk PoolExitEast
wait 0.2
expect log Exit Water
expect player walking
show
# 8. Home: the main menu opens again, probes the internet, and this time shows AdMob's
#    interstitial.
press PauseButton
press HomeButton
frames 1
expect scene MainMenu
wait 1
expect shown admob interstitial
)";
}

}  // namespace app
