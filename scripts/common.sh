# Shared by scripts/play and scripts/test: set up, configure and build.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${CINDERMOTH_BUILD_DIR:-$root/build}"

cindermoth_build() {
  "$root/scripts/setup"
  if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
  cmake --build "$build_dir" --parallel "$(nproc)" "$@"
}
