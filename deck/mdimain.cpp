#include "mdimain.h"
