// Keeps the game library non-empty while subsystems are still being filled in.
namespace ratshot_detail {
int game_library_anchor = 0;
}
