// What the tests of both editions' generated files share: the sources, each edition's folder and
// texts, and a fixture run once per edition.
#pragma once

#include <gtest/gtest.h>

#include <string>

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

// A test run once per edition (instantiated over contentgen::kEditions, named by
// edition_test_name) with the resource manager started.
class EditionTest : public ResManagerTest,
                    public ::testing::WithParamInterface<contentgen::Edition> {};

inline std::string edition_test_name(const ::testing::TestParamInfo<contentgen::Edition>& info) {
    return contentgen::edition_key(info.param);
}

}  // namespace datatest
