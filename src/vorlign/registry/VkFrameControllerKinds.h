#pragma once
// Makes P2 discovery build video matrix frames: the frame controller, its
// pair and the matrix frame become known device kinds of the announcement
// processing. Called at start-up before the announce sink is installed.
void RegisterFrameControllerKinds();
