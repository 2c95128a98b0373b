// A status page that reaches back into the audio pages: a cycle between
// two folders of one library.
#include "corvane/audio/AudioPage.h"
