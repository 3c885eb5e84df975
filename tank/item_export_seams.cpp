// Until the import of pictures is built no picture file is remembered.
#include "tank/item_export_seams.h"

void Forget_Import_Picture() {}
