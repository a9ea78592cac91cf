#pragma once
// Open consumption lines in bulk for the consumption grid's load tests and benchmark: a table and seat with
// any number of main lines, an extra ("Limão") attached under every third one, as a busy table collects
// them. Written in one statement each, so ten thousand lines take milliseconds.
#include "tests/support/PosFixture.h"

namespace testsupport {

struct OpenLines {
    int table = 0;
    int seat = 0;
    int lines = 0;  // main lines (id2 = 0): the grid's rows
    qint64 firstId; // main line k (1-based) gets firstId + 2 (k - 1); its extra, if any, the id after it
};

// Adds the lines (and the products and employees they name, when missing). Lines are booked today,
// between 12:00 and 23:59, every main line k with the description "Artigo k"; main lines whose k is a
// multiple of 3 carry the extra, with quantity 2 on every other one ("+ 2 Limão", "+ Limão").
void addOpenLines(SqlFile& pos, const OpenLines& lines);

// The comment line the grid shows under main line k, empty when it has none.
QString extraCommentOf(int k);

} // namespace testsupport
