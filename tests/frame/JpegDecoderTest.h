#pragma once

// The folder of reference pictures made by make-reference-pictures.sh, as a Linux path.
void SetPictureFolder(const char* folder);
