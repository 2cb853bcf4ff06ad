#pragma once

// Whether a Ctrl key is held, as the input event being handled saw it: a
// Ctrl+double-click counts even when the key is released before the handler
// runs, and a key pressed after the event does not.
bool IsCtrlKeyDown();
