// The board screen's cells follow the position that the friend's game-state record brings.
#include <wx/grid.h>

#include "online/game_state_record.hpp"
#include "online/json_text.hpp"
#include "online/rules_record_json.hpp"
#include "rules/variants.hpp"
#include "tests/ui/online_fixture.hpp"

namespace vorlan::test {
namespace {

using OnlineBoard = OnlineTest;

TEST_F(OnlineBoard, CellsShowTheReceivedPosition) {
    go_online();
    receive_board(english_board_line());
    ASSERT_TRUE(pump_until([&] { return voice.count() == 1; }));  // the start square

    // The friend has crowned a man and taken one of the player's.
    GameStateRecord record = snapshot(state);
    record.board = {".b.b.b.b", "b.b.b.b.", ".b...b.b", "........",
                    "........", "w.w.w.w.", ".w.w.w.w", "B.w.w.w."};
    record.scores = {1, 0};
    record.lastmove = std::vector<std::string>{"soldier captured."};
    server.inject(1, "status_update|" + to_json_text(game_state_json(record)) + "\r\n");
    ASSERT_TRUE(pump_until([&] { return voice.count() == 2; }));
    EXPECT_EQ(voice.heard().back(), "It is your turn.");
    EXPECT_EQ(state.board(), record.board);
    EXPECT_TRUE(cells_show_board());
    EXPECT_EQ(frame->board_grid()->GetCellValue(7, 0), "B");
    EXPECT_EQ(cursor(), (Square{7, 0}));
    pump_for(100ms);
    EXPECT_EQ(voice.count(), 2u);
}

// A record may bring a board of another size: the grid takes it, and the cursor and its
// keys stay on the board.
TEST_F(OnlineBoard, ARecordOfAnotherSizeReshapesTheGrid) {
    go_online();
    receive_board(english_board_line());
    ASSERT_TRUE(pump_until([&] { return voice.count() == 1; }));  // A1, the start square

    struct Case {
        int size;
        Square cursor;  // where the cursor stands after the record
        const char* name;
        std::vector<std::string> heard;  // on the record: the square the cursor moved to, once
    } cases[] = {{6, {5, 0}, "A1", {"A1"}}, {10, {5, 0}, "A5", {}}, {3, {2, 0}, "A1", {"A1"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        GameStateRecord record = snapshot(state);
        record.gamemode.set("size", std::int64_t{c.size});
        record.board = Board(c.size, std::string(c.size, '.'));
        record.board[0][1] = 'b';
        record.turn = Turn::black;
        voice.clear();
        server.inject(1, "status_update|" + to_json_text(game_state_json(record)) + "\r\n");
        ASSERT_TRUE(pump_until([&] { return state.board() == record.board; }));
        pump_for(100ms);
        EXPECT_EQ(voice.heard(), c.heard);
        const wxGrid& grid = *frame->board_grid();
        EXPECT_EQ(grid.GetNumberRows(), c.size);
        EXPECT_EQ(grid.GetNumberCols(), c.size);
        EXPECT_TRUE(cells_show_board());
        EXPECT_EQ(cursor(), c.cursor);
        EXPECT_EQ(Square(grid.GetGridCursorRow(), grid.GetGridCursorCol()), c.cursor);
        EXPECT_TRUE(grid.IsReadOnly(c.size - 1, c.size - 1));
        EXPECT_EQ(hear('c'), std::vector<std::string>{c.name});
        EXPECT_EQ(hear(WXK_LEFT, 0, 2), (std::vector<std::string>{"play:tap.ogg", c.name}));
    }
}

// Each square's column and row labels read as its spoken name, on the boards a game starts
// with and on one of another size that a record brings.
TEST_F(OnlineBoard, LabelsReadAsTheSquaresAreSpoken) {
    go_online();
    const auto board_line = [](int variant) {
        return "board|white|" + to_json_text(rules_json(variant_record(variant))) + "\r\n";
    };
    const auto record_line = [&](int size) {
        GameStateRecord record = snapshot(state);
        record.gamemode.set("size", std::int64_t{size});
        record.board = Board(size, std::string(size, '.'));
        return "status_update|" + to_json_text(game_state_json(record)) + "\r\n";
    };
    struct Case {
        const char* board;
        int size;
        bool new_game;  // a board line, else a game-state record
    } cases[] = {{"english", 8, true},
                 {"international", 10, true},
                 {"received", 6, false},
                 {"received", 12, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.board) + " " + std::to_string(c.size));
        if (c.new_game) {
            receive_board(board_line(c.size == 8 ? 0 : 1));
        } else {
            server.inject(1, record_line(c.size));
            ASSERT_TRUE(pump_until([&] { return frame->board_grid()->GetNumberRows() == c.size; }));
        }
        const wxGrid& grid = *frame->board_grid();
        ASSERT_EQ(grid.GetNumberCols(), c.size);
        for (int r = 0; r < c.size; ++r)
            for (int col = 0; col < c.size; ++col)
                EXPECT_EQ(grid.GetColLabelValue(col) + grid.GetRowLabelValue(r),
                          square_name(c.size, r, col))
                    << "row " << r << ", column " << col;
    }
}

}  // namespace
}  // namespace vorlan::test
