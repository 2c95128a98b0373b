#pragma once
// Makes the P2 announcements of the framed audio system build its classes:
// Zarn (27) and Saltor1500 (42) controllers in a Zarn pair (26). Also gives
// the audio system's lookups the registry's device list. Called once at
// start-up, before the announce sink is installed.
void RegisterOrvikDeviceKinds();
