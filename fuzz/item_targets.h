// Item files as a keeper receives them, fed through the engine's import exports: shared by the
// libFuzzer target and the bounded mutation test.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace fuzz {

// A registered engine (a private copy of Lumarind.so in a scratch folder, with the resource files
// of a release and a set-up system root) holding a scratch aquarium open, as the program does
// while the user imports.
class ItemImporter {
  public:
    // `engine_library` is Lumarind.so; `data` the folder of a release's resource files
    // (lumarind.rez and the pattern files); `work` an empty scratch folder. Nothing, with the
    // reason in `error`, when the engine cannot be registered or the aquarium made.
    static std::unique_ptr<ItemImporter> start(const std::string& engine_library,
                                               const std::string& data, const std::string& work,
                                               std::string& error);
    ~ItemImporter();
    ItemImporter(const ItemImporter&) = delete;
    ItemImporter& operator=(const ItemImporter&) = delete;

    // Writes `data` as the item file "item<extension>", opens it as an import source, reads
    // every detail and picture of every item it lists, imports each item into the aquarium
    // and closes the source. How many items were imported. The aquarium is made anew now and
    // then, so that it never fills up.
    int import_file(std::span<const uint8_t> data, const std::string& extension);

  private:
    struct Engine;
    explicit ItemImporter(std::unique_ptr<Engine> engine);
    std::unique_ptr<Engine> engine_;
};

}  // namespace fuzz
