// Built by the item import: the picture file remembered for import.
#pragma once

// Forgets the picture file remembered for import.
void Forget_Import_Picture();
