// Defines one global integer, zero at start, with external linkage.
int shardfall_game_anchor = 0;
