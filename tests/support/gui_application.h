#pragma once

namespace vellora::test {

// Makes the test program's QGuiApplication (offscreen under CTest) unless there is an
// application object already. Fonts, Qt PDF and queued signals need one.
void ensureGuiApplication();

}  // namespace vellora::test
