// Answering the toolkit's file dialogs as the player does: the dialog is shown, the path is
// put into its path field and the dialog accepted. On GTK the dialog is native and reports
// only a path it was really given, so it cannot be answered without being shown.
#pragma once

#include <filesystem>
#include <string>

#include "tests/support/gui/gui_test.hpp"

namespace vorlan::test {

// What a file dialog asked, and whether the toolkit asked to replace an existing file.
struct FileDialogSeen {
    std::string message;
    std::string wildcard;
    long style = 0;
    bool replace_asked = false;
};

// An answer for a DialogScript: puts `path` into the file dialog's path field and accepts
// it, recording into `seen` (which must outlive the dialog). With `replace`, the question
// whether to replace the existing file is answered with Replace.
DialogScript::Answer choose_path(const std::filesystem::path& path, FileDialogSeen& seen,
                                 bool replace = false);

// An answer for a DialogScript that cancels the dialog.
DialogScript::Answer cancel();

}  // namespace vorlan::test
