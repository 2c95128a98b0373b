#pragma once
// A window header in a new folder, globbed into the window library.
class RegistryView {};
