#pragma once

// The names of the game's events, written once: a typo here is a compile error, not a silent listener.
namespace core::events {

inline constexpr const char* TopView = "TopView";                  // a view became the top one (its node)
inline constexpr const char* UpdateLogicTime = "UpdateLogicTime";  // about once a second
inline constexpr const char* UpdateGold = "UpdateGold";            // old and new balance
inline constexpr const char* GameStart = "GameStart";
inline constexpr const char* GameResume = "GameResume";
inline constexpr const char* GamePause = "GamePause";
inline constexpr const char* GameEnd = "GameEnd";
inline constexpr const char* GameOver = "GameOver";  // whether the player won
inline constexpr const char* AgainGame = "AgainGame";
inline constexpr const char* BackHome = "BackHome";
inline constexpr const char* LabelTip = "LabelTip";
inline constexpr const char* PlayCoinAnim = "PlayCoinAnim";
inline constexpr const char* PauseRequested = "PauseRequested";        // Escape on the board, no pop-up open
inline constexpr const char* ColorBlindChanged = "ColorBlindChanged";  // the new switch
inline constexpr const char* TableChanged = "TableChanged";  // the table of the next match changed
inline constexpr const char* LooksChanged = "LooksChanged";  // a board theme or dice design was chosen

}  // namespace core::events
