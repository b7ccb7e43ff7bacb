#include "ui/post_if_alive.hpp"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/thread.h>
#include <wx/weakref.h>

#include <memory>
#include <thread>
#include <vector>

#include "tests/support/gui/gui_test.hpp"

namespace vorlan::test {
namespace {

// A top-level window with a child, deleted at the end of the test if still there.
class PostIfAlive : public ::testing::Test {
  protected:
    void TearDown() override {
        if (frame) frame->Destroy();
        EXPECT_TRUE(pump_until([&] { return !frame; }));
    }

    wxWeakRef<wxFrame> frame = new wxFrame(nullptr, wxID_ANY, "post_if_alive");
    wxWeakRef<wxPanel> panel = new wxPanel(frame);
};

TEST_F(PostIfAlive, RunsLaterOnTheGuiThreadBehindWhatWasQueuedBefore) {
    std::vector<int> order;
    wxTheApp->CallAfter([&] { order.push_back(1); });
    post_if_alive(panel.get(), [&] { order.push_back(2); });
    wxTheApp->CallAfter([&] { order.push_back(3); });
    EXPECT_TRUE(order.empty());
    ASSERT_TRUE(pump_until([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// A child is deleted at once; a top-level window only when the loop is next idle, and it and
// its children are as good as gone from its Destroy() on.
TEST_F(PostIfAlive, WorkForAWindowThatHasGoneOrIsGoingIsDropped) {
    std::vector<const char*> ran;
    post_if_alive(panel.get(), [&] { ran.push_back("child destroyed"); });
    panel->Destroy();
    pump_for(50ms);

    panel = new wxPanel(frame);
    post_if_alive(frame.get(), [&] { ran.push_back("frame"); });
    post_if_alive(panel.get(), [&] { ran.push_back("child of the frame"); });
    frame->Destroy();
    EXPECT_TRUE(frame) << "Destroy() deletes a top-level window later";
    ASSERT_TRUE(pump_until([&] { return !frame; }));
    pump_for(50ms);
    EXPECT_TRUE(ran.empty()) << ::testing::PrintToString(ran);
}

TEST_F(PostIfAlive, WorkFromAnotherThreadRunsOnTheGuiThreadWhileTheWindowIsThere) {
    const WindowRef ref(frame.get());
    std::vector<bool> ran_on_gui_thread;
    auto post = [&ref, &ran_on_gui_thread] {
        std::thread([ref, &ran_on_gui_thread] {
            post_if_alive(ref, [&] { ran_on_gui_thread.push_back(wxIsMainThread()); });
        }).join();
    };
    post();
    ASSERT_TRUE(pump_until([&] { return !ran_on_gui_thread.empty(); }));
    EXPECT_EQ(ran_on_gui_thread, std::vector<bool>{true});

    post();
    frame->Destroy();
    ASSERT_TRUE(pump_until([&] { return !frame; }));
    pump_for(50ms);
    EXPECT_EQ(ran_on_gui_thread.size(), 1u);
}

// A weak reference is hooked into a list that the window keeps, first, and unhooks itself
// when it goes; another thread must not, as the GUI thread may be changing the same list.
TEST_F(PostIfAlive, AReferenceLetGoLastOnAnotherThreadIsUnhookedOnTheGuiThread) {
    const wxTrackerNode* const before = frame->GetFirst();
    auto ref = std::make_unique<WindowRef>(frame.get());
    const wxTrackerNode* const watch = frame->GetFirst();
    ASSERT_NE(watch, before);
    std::thread([ref = std::move(ref)]() mutable { ref.reset(); }).join();
    EXPECT_EQ(frame->GetFirst(), watch) << "unhooked on the other thread";
    EXPECT_TRUE(pump_until([&] { return frame->GetFirst() == before; }));
}

}  // namespace
}  // namespace vorlan::test
