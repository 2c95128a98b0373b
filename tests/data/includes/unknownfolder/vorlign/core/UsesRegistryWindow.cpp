// The core includes a header of a folder the layering table does not know.
#include "vorlign/registry/ui/RegistryView.h"
