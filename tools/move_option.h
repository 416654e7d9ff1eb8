// The tools' --move option: a scripted move named as the table of
// frame/moves.h names it, without any GL.
#pragma once

#include "tools/option_reader.h"

// The reading of --move: option o's value, a move's name, into *move (its
// index in kScriptedMoves); another name is an error that lists them.
optionRead readMove(int* move);
