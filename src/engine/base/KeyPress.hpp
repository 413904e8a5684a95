#pragma once

namespace engine {

// The keys the platform forwards; everything else is dropped by the back end.
enum class Key { Space, Enter, Tab, Left, Right, Up, Down, Digit1, Digit2, Digit3, Digit4, Escape, H, S,
                 Backspace, Delete, Home, End };  // the last four edit typed text

struct KeyPress {
    Key key = Key::Space;
    bool shift = false;
};

}  // namespace engine
