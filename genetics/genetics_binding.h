// What the colour genetics hand the layers below them when the engine starts: the pattern cache
// to the world's reset and disposal and to the fish frame getters, the variant tables to the
// sprite drawing, the scene objects' variant setter and the genes operations to the breeding.
#pragma once

#include <string>

namespace genetics {

// `engine_folder` (with its trailing separator) holds the pattern files and "kf.rez".
void Bind_Colour_Genetics(std::string engine_folder);
void Unbind_Colour_Genetics();

}  // namespace genetics
