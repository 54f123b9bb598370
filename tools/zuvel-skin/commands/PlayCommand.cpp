#include "PlayCommand.h"

#include "CommandArgs.h"
#include "Play.h"
#include "SkinBuild.h"


namespace zskin
{

namespace
{

const char* const PLAY_HELP =
    "usage: zuvel-skin play SKIN_DIR [--watch] [--player zuvel.exe] [--key RRGGBB]\n"
    "\n"
    "Builds the skin folder into a temporary character and plays it on the desktop,\n"
    "as build would make it; errors are printed and nothing plays.\n"
    "\n"
    "  --watch         build again whenever a file of the folder changes: a good build\n"
    "                  takes the character's place, a bad one is printed and the last\n"
    "                  good character goes on playing\n"
    "  --player FILE   the player to pack onto (default: zuvel.exe beside the tool)\n"
    "  --key RRGGBB    for opaque images: pixels of this colour are not the character\n"
    "\n"
    "Ctrl+C, closing the console or ending the character from its menu ends both.\n";

} // namespace

int Play(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const ARGS a = Parse(args, {"--player", "--key"}, {"--help", "--watch"});
    if (a.flags.count("--help"))
        return out << PLAY_HELP, 0;
    if (!a.strError.empty())
        return Usage(err, "play", a.strError);
    if (a.positional.size() != 1)
        return Usage(err, "play", "play takes one skin folder");
    BUILDOPTIONS o;
    std::string strError;
    if (!BuildOptions(a, o, strError))
        return Usage(err, "play", strError);
    return PlaySkin(o, a.flags.count("--watch") != 0, out, err);
}

} // namespace zskin
