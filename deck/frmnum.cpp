#include "frmnum.h"
