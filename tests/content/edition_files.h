// What the tests of both editions' generated files share: the sources, each edition's folder and
// texts, and a fixture run once per edition.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "model/disk/item_records.h"
#include "platform/cp932.h"
#include "tests/content/data_files.h"
#include "tools/contentgen/content_source.h"
#include "tools/contentgen/generator.h"

namespace datatest {

// The content sources, loaded once.
inline const contentgen::Content& sources() {
    static const contentgen::Content content = contentgen::load_content(content_dir());
    return content;
}

// The folder of an edition's generated files.
inline fs::path edition_dir(contentgen::Edition edition) {
    return contentgen::edition_folder(data_dir(), edition);
}

// An edition's text of a source's texts ({"ja": ..., "en": ...}) as stored: code page 932.
inline std::string edition_text(const contentgen::Json& texts, contentgen::Edition edition) {
    return *plat::utf8_to_cp932(texts.at(contentgen::edition_key(edition)).get<std::string>());
}

// The animated floating objects of the current file ('FO_I' with the animated flag and more than
// one picture) of which two pictures in a row are alike, as "object id, picture n": empty when
// each picture differs from the one before it.
inline std::vector<std::string> animated_objects_with_alike_pictures(i16 file) {
    std::vector<std::string> alike;
    for (const toolbox::Res_Entry_Info& e : toolbox::List_Res_Entries(file)) {
        if (e.type != toolbox::Four_CC("FO_I")) continue;
        const auto record = disk::unpack<disk::AccessoryDisk>(*resource_bytes(e.type, e.id));
        if (!record || !disk::bool_word_to_flag(record->animated)) continue;
        for (int i = 1; i < record->picture_count; ++i) {
            if (resource_bytes(toolbox::Four_CC("FOPC"), e.id + i) ==
                resource_bytes(toolbox::Four_CC("FOPC"), e.id + i - 1))
                alike.push_back(std::to_string(e.id) + ", picture " + std::to_string(i));
        }
    }
    return alike;
}

// A test run once per edition (instantiated over contentgen::kEditions, named by
// edition_test_name) with the resource manager started.
class EditionTest : public ResManagerTest,
                    public ::testing::WithParamInterface<contentgen::Edition> {};

inline std::string edition_test_name(const ::testing::TestParamInfo<contentgen::Edition>& info) {
    return contentgen::edition_key(info.param);
}

}  // namespace datatest
