# apt_run COMMAND...: runs an apt or dpkg command (apt-get update, install, source). While another
# install holds apt's or dpkg's lock it waits, with one message, up to DM_APT_WAIT seconds (600
# unless set), trying again every few seconds, instead of stopping at "Could not get lock". apt's
# warning that a download runs unsandboxed (as root, into a directory its _apt user cannot write)
# is left out of the output; every other line of its stderr reaches stderr.
apt_run() {
    local limit=${DM_APT_WAIT:-600} start=$SECONDS log status told=
    log=$(mktemp)
    while :; do
        status=0
        "$@" 2>"$log" || status=$?
        if ((status)) && grep -q 'Could not get lock' "$log" && ((SECONDS - start < limit)); then
            if [ -z "$told" ]; then
                echo "apt is busy with another install ($(grep -o 'It is held by .*' "$log" | head -n 1 | sed 's/^It is //' || true)):" \
                    "waiting for its lock, up to $limit s (DM_APT_WAIT) ..." >&2
                told=1
            fi
            sleep 3
            continue
        fi
        grep -v -e 'Download is performed unsandboxed' "$log" >&2 || true
        if ((status)) && grep -q 'Could not get lock' "$log"; then
            echo "apt's lock was still held after $limit s: try again once the other install has finished." >&2
        fi
        rm -f "$log"
        return "$status"
    done
}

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
    apt_run "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt_run "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What the data generators and the headless program need (the browser build's host tools too);
# the window's build adds SDL.
HOST_PACKAGES=(cmake ninja-build g++ pkg-config libpng-dev zlib1g-dev libxmp-dev)
BUILD_PACKAGES=("${HOST_PACKAGES[@]}" libsdl2-dev)
TEST_PACKAGES=(libgtest-dev googletest libgmock-dev xvfb xauth xdotool imagemagick libx11-dev unzip p7zip-full openmpt123
               libgif-dev x11-utils clang libclang-rt-14-dev libbenchmark-dev python3 clang-format clang-tidy
               desktop-file-utils appstream openbox man-db groff-base dpkg-dev lintian binutils)
# What the browser build needs beside the host tools: the compiler (which brings node), and
# dpkg-source to unpack Debian's sources of zlib, libpng and libxmp (gzip, which compresses the
# site, is part of every Debian system). Its tests need the browser,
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
