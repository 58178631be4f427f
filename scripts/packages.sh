# Installs the Debian packages named in "$@" that are missing (sourced by the run scripts).
ensure_packages() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    ((${#missing[@]})) || return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

BUILD_PACKAGES=(cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev zlib1g-dev libxmp-dev)
TEST_PACKAGES=(libgtest-dev googletest libgmock-dev xvfb xauth xdotool imagemagick libx11-dev unzip p7zip-full openmpt123
               libgif-dev x11-utils clang libclang-rt-14-dev libbenchmark-dev python3 clang-format clang-tidy
               desktop-file-utils appstream openbox man-db groff-base dpkg-dev lintian binutils)
# What the browser build needs beside the build: the compiler (which brings node), and
# dpkg-source to unpack Debian's sources of zlib, libpng and libxmp. Its tests need the browser,
# and npm (see ensure_npm).
WEB_PACKAGES=(emscripten dpkg-dev python3)
WEB_TEST_PACKAGES=(chromium)

# npm from Debian unless the machine's node brings its own (a node from elsewhere, which
# Debian's npm package conflicts with, usually does).
ensure_npm() {
    command -v npm >/dev/null || ensure_packages npm
}
# What building the Debian package needs beside the build: dpkg-shlibdeps for its dependencies.
PACKAGE_PACKAGES=(dpkg-dev)

# How many jobs every build, make and ctest of the run scripts may run at once: DM_JOBS when it
# is set (a whole number from 1), the machine's cores otherwise.
dm_jobs() {
    if [ -n "${DM_JOBS:-}" ]; then
        [[ "$DM_JOBS" =~ ^[1-9][0-9]*$ ]] || { echo "DM_JOBS must be a whole number from 1 (it is '$DM_JOBS')" >&2; exit 2; }
        echo "$DM_JOBS"
    else
        nproc
    fi
}
