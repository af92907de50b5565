#include "frmhost.h"
