# Shared by ./run and ./test: installs what is missing and builds.

# Debian packages the build needs.
KV_BUILD_PACKAGES=(cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev
                   libgl-dev fontconfig fonts-dejavu-core
                   fonts-liberation2 libsndfile1-dev libsoxr-dev
                   libpulse-dev
                   qt6-httpserver-dev qt6-websockets-dev libqrencode-dev)

# What ./test needs besides: a real X server, a mouse and keyboard driver and
# a sound server for the smoke test of the real program (it skips itself
# where no X server can start).
KV_TEST_PACKAGES=(xvfb xdotool x11-utils pulseaudio poppler-utils)
# The format check of the sources.
KV_TEST_PACKAGES+=(clang-format)
# The test of the installed program and its Debian package: the desktop
# entry's and the metadata's validators, dpkg-shlibdeps, and lintian.
KV_TEST_PACKAGES+=(desktop-file-utils appstream dpkg-dev lintian)
# The number, date and name tests run again under a decimal-comma and a
# month-first locale: the C library must know both.
KV_TEST_PACKAGES+=(locales)
KV_TEST_LOCALES=(de_DE.UTF-8 en_US.UTF-8)
# The spotters' page in a real browser: headless Chromium driven by Selenium.
KV_TEST_PACKAGES+=(chromium chromium-driver python3-selenium)

# What the program uses when it runs: xdg-open, to show the help document.
KV_RUN_PACKAGES=(xdg-utils)

kv_missing_packages() {
    local missing=()
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    echo "${missing[@]}"
}

# kv_install PACKAGE...: installs the packages that are missing, as root or
# through sudo; otherwise prints the command to run and fails.
kv_install() {
    local missing
    missing=$(kv_missing_packages "$@")
    [ -z "$missing" ] && return 0
    echo "Installing: $missing"
    if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
        echo "This machine has no apt-get; please install the equivalents of: $missing" >&2
        return 1
    fi
    local apt=(apt-get)
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            apt=(sudo apt-get)
        else
            echo "Please run as root:  apt-get update && apt-get install -y $missing" >&2
            return 1
        fi
    fi
    DEBIAN_FRONTEND=noninteractive "${apt[@]}" update -qq || return 1
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -qq --no-install-recommends $missing || return 1
}

# kv_locales LOCALE...: generates the locales (language_TERRITORY.UTF-8) the C
# library lacks, as root or through sudo; otherwise prints the command to run
# and fails.
kv_locales() {
    local missing=() have
    have=$(locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]' | sed 's/utf-8/utf8/')
    for l in "$@"; do
        local normal
        normal=$(echo "$l" | tr '[:upper:]' '[:lower:]' | sed 's/utf-8/utf8/')
        grep -qx "$normal" <<<"$have" || missing+=("$l")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo=(sudo)
        else
            echo "Please run as root:  for l in ${missing[*]}; do localedef -i \${l%%.*} -f UTF-8 \$l; done" >&2
            return 1
        fi
    fi
    echo "Generating locales: ${missing[*]}"
    for l in "${missing[@]}"; do
        "${sudo[@]}" localedef -i "${l%%.*}" -f UTF-8 "$l" || return 1
    done
}

kv_jobs() { nproc 2>/dev/null || echo 2; }
