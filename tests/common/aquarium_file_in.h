// An open-aquarium-file source for fixtures: the file their variable names at each call.
#pragma once

#include "model/aquarium_file_source.h"

class AquariumFileIn : public model::AquariumFileSource {
  public:
    explicit AquariumFileIn(const i16& file) : file_(file) {}
    i16 open_file() override { return file_; }

  private:
    const i16& file_;
};
