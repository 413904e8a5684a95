#pragma once

namespace app {

// Online play in the page: it talks to the server it came from (its own origin's /play, ws or wss by the
// page's scheme), its invite links are its own address with the room's code, and /?room=CODE opens that
// room's waiting room.
void SetUpWebOnline();

}  // namespace app
