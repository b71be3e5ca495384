#pragma once
// Readable names for table-driven cases: each case struct has a `name` text. Pass
// CaseName() as the last argument of INSTANTIATE_TEST_SUITE_P, and give the struct a
// PrintTo that writes its name, so test lists and ctest show words instead of raw bytes.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

struct CaseName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        std::string n = info.param.name;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    }
};
