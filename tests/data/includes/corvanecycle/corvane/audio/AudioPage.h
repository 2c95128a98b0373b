#pragma once
// The audio pages are built on the status pages.
#include "corvane/status/StatusPage.h"
