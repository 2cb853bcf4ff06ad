#pragma once

class QObject;

// Whether a Ctrl key is held, as the input event being handled saw it: a
// Ctrl+double-click counts even when the key is released before the handler
// runs, and a key pressed after the event does not. Until the tracking below
// runs, the window system's last known state answers.
bool IsCtrlKeyDown();

// Follows the keyboard modifiers of every input event the application
// dispatches, for IsCtrlKeyDown; the tracking ends with owner.
void TrackInputModifiers(QObject *owner);
