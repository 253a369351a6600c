#!/usr/bin/env bash
# Times the whole test pass the way CI runs it: a fresh clone of the
# checkout's HEAD, `bash .ci/run` in it with CI=true and no standard input,
# held to the first N processor cores (taskset), and prints how long each
# phase took, as a row of the README's table.
#   scripts/time-pass.sh [--cores N] [--cold] [--keep]
# --cores N  the cores it may use (default: all of this machine's)
# --cold     an empty compiler cache of its own, as on a new machine
# --keep     keep the clone (else it is removed when the run passed)
# The run's whole output is kept in <clone>/pass-output.txt; the clone is
# made under $TMPDIR (else /tmp). The exit status is the run's.
set -euo pipefail
cd "$(dirname "$0")/.."
cores=$(nproc)
cold=0
keep=0
while (($#)); do
  case "$1" in
    --cores) cores=$2; shift 2 ;;
    --cold) cold=1; shift ;;
    --keep) keep=1; shift ;;
    *) echo "usage: scripts/time-pass.sh [--cores N] [--cold] [--keep]" >&2; exit 2 ;;
  esac
done
if ! [[ $cores =~ ^[0-9]+$ ]] || ((cores < 1 || cores > $(nproc --all))); then
  echo "--cores takes a number from 1 to $(nproc --all)" >&2
  exit 2
fi
clone=$(mktemp -d "${TMPDIR:-/tmp}/time-pass.XXXXXX")
git clone -q --no-hardlinks . "$clone/main"
# CI lays the shared folder beside the clone; so does this, where there is one.
[[ -d ../shared ]] && ln -s "$(cd ../shared && pwd)" "$clone/shared"
if ((cold)); then
  export CCACHE_DIR="$clone/ccache"
fi
echo "== timing $(git rev-parse --short HEAD) on $cores cores$( ((cold)) && echo ', compiler cache empty') in $clone/main"
started=$SECONDS
status=0
(cd "$clone/main" && CI=true taskset -c "0-$((cores - 1))" bash .ci/run < /dev/null > "$clone/pass-output.txt" 2>&1) ||
  status=$?
total=$((SECONDS - started))
out="$clone/pass-output.txt"
# The phase lines test.sh prints; "-" for one that did not run.
seconds() { grep -oP "$1" "$out" | tail -n 1 || true; }
field() { local v; v=$(seconds "$1"); echo "${v:--}"; }
minutes() { [[ $1 == - ]] && echo - || awk -v s="$1" 'BEGIN { printf "%.1f", s / 60 }'; }
build=$(field '^== set-up and build took \K[0-9]+')
tests=$(field '^== the tests ran in \K[0-9]+')
screen=$(field '^== the screen pass took \K[0-9]+')
asan_build=$(field '^== address,undefined: built in \K[0-9]+')
asan_run=$(field '^== address,undefined: built in [0-9]+ s, tests ran in \K[0-9]+')
tsan_build=$(field '^== thread: built in \K[0-9]+')
tsan_run=$(field '^== thread: built in [0-9]+ s, tests ran in \K[0-9]+')
echo "== exit status $status; the output is in $out"
echo "| cores | cache | set-up and build | tests | screen pass | ASan+UBSan build; run | TSan build; run | whole |"
echo "|---|---|---|---|---|---|---|---|"
printf '| %s | %s | %s | %s | %s | %s; %s | %s; %s | %s |\n' "$cores" "$( ((cold)) && echo empty || echo warm)" \
  "$(minutes "$build")" "$(minutes "$tests")" "$(minutes "$screen")" "$(minutes "$asan_build")" "$(minutes "$asan_run")" \
  "$(minutes "$tsan_build")" "$(minutes "$tsan_run")" "$(minutes "$total")"
echo "(minutes; the screen pass runs beside the sanitizer passes)"
if ((status == 0 && !keep)); then rm -rf "$clone"; fi
exit "$status"
