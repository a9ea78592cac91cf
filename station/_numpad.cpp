#include "station/_main.h"

void Tmain::numcartaoClick() {}
