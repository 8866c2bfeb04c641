#pragma once
// A list header that reaches up into the core: the layers check must refuse it.
#include "core/program.h"
