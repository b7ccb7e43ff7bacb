// The main of every GUI test executable: one wxApp for all its tests, and wx assertions
// reported as test failures instead of message boxes.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

namespace {

void fail_on_assert(const wxString& file, int line, const wxString& func, const wxString& cond,
                    const wxString& msg) {
    ADD_FAILURE_AT(file.utf8_str(), line) << "wx assertion in " << func.utf8_string() << ": "
                                          << cond.utf8_string() << " " << msg.utf8_string();
}

class TestApp : public wxApp {
  public:
    bool OnInit() override { return true; }
    bool OnExceptionInMainLoop() override {
        ADD_FAILURE() << "exception escaped an event handler";
        return true;
    }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 1;
    wxSetAssertHandler(fail_on_assert);
    const int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    return result;
}
