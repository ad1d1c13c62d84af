#!/usr/bin/env bash
# CI: ratshot installed and packaged as a user gets it, from the default build (scripts/test.sh
# made it). Installs to a temporary prefix, moves the build tree out of the way, runs the installed
# program from another folder, and builds and runs the example in examples/ against the installed
# CMake package; then puts the build tree back, makes the Debian package, shows its information
# and files, checks that apt could install it here (a simulation: CI changes no system package, and
# parallel runs would fight over the package manager's lock), checks that the packaged program holds
# no path of the checkout, and runs the program unpacked from it.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$repo/build/default"
[ -x "$build/ratshot" ] || { echo "check_install.sh: build the default preset first (bash scripts/test.sh)" >&2; exit 1; }

tmp="$(mktemp -d)"
moved="$tmp/build-moved"
cleanup() {
    [ -d "$moved" ] && mv "$moved" "$build"
    rm -rf "$tmp"
}
trap cleanup EXIT

prefix="$tmp/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
if grep -rl "$repo" "$prefix/lib/cmake"; then
    echo "check_install.sh: the installed CMake package names the checkout" >&2
    exit 1
fi

# Runs `ratshot autoplay --fresh --levels 3` from a folder of its own, as a new user would from
# their home, and checks that it saved there.
play_three_levels() {
    local program=$1 home=$2
    mkdir -p "$home"
    (cd "$home" && HOME="$home" "$program" --version && HOME="$home" "$program" autoplay --fresh --levels 3 | tail -1)
    [ -f "$home/ratshot-save.db" ] || { echo "check_install.sh: no save in $home" >&2; exit 1; }
}

mv "$build" "$moved"
play_three_levels "$prefix/bin/ratshot" "$tmp/home"
cmake -S "$repo/examples/engine_loop" -B "$tmp/example" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$tmp/example" -j "$(nproc)" >/dev/null
"$tmp/example/engine_loop" "$repo/examples/engine_loop/pack"
"$tmp/example/game_boot" "$prefix/share/ratshot/content"
mv "$moved" "$build"

(cd "$build" && cpack -G DEB -B "$tmp/deb" >/dev/null)
deb=$(echo "$tmp"/deb/ratshot_*.deb)
dpkg-deb -I "$deb" control
dpkg-deb --fsys-tarfile "$deb" | tar -t
apt-get install --simulate "$deb" >/dev/null
dpkg-deb -x "$deb" "$tmp/root"
# The checkout stays where it is here, so a path of it compiled into the program would go unseen by
# the runs; the packaged (stripped) program must not hold one.
if grep -q "$repo" "$tmp/root/usr/bin/ratshot"; then
    echo "check_install.sh: the packaged program holds a path of the checkout ($repo)" >&2
    exit 1
fi
play_three_levels "$tmp/root/usr/bin/ratshot" "$tmp/home-deb"
