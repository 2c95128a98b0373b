#pragma once
// The configuration model reads a controller's address, mask and gateway
// from the controller device through the reader installed here.
void InstallControllerNetworkReader();
