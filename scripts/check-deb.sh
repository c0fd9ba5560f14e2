#!/usr/bin/env bash
# Checks a Debian package as Debian's own archive would:
#  - lintian reports no error and no warning, except the tags listed below,
#    which docs/dev/packaging.md explains;
#  - hardening-check finds every program built with Debian's hardening:
#    position-independent, full RELRO (read-only relocations, bound at
#    start), stack protector, fortified glibc calls. Control-flow protection
#    is not among Debian 12's build flags and is not asked for.
#
#   scripts/check-deb.sh [--no-fortify] <package.deb>
#
# --no-fortify is for Debug builds (the test suite's), which cannot fortify.
set -euo pipefail

hardening_options=()
if [[ "${1:-}" == --no-fortify ]]; then
    hardening_options+=(--nofortify)
    shift
fi
if [[ $# -ne 1 || ! -f "$1" ]]; then
    echo "usage: $0 [--no-fortify] <package.deb>" >&2
    exit 2
fi
deb=$1
for tool in lintian hardening-check dpkg-deb; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool (scripts/install-deps.sh --package)" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# Lintian tags, warning level and above, that docs/dev/packaging.md explains.
explained_tags=()

# Run as root (as CI does), lintian notes that it should not be; that note
# is no finding and is all it may say on standard error.
status=0
lintian --tag-display-limit 0 --display-level '>=warning' "$deb" >"$work/lintian.log" 2>"$work/lintian.err" || status=$?
if grep -v -i 'root privileges' "$work/lintian.err" | grep -q . || [[ $status -gt 2 ]]; then
    echo "lintian did not run (status $status):"; cat "$work/lintian.err"
    failed=1
fi
tags=$(grep -E '^[EW]: ' "$work/lintian.log" || true)
all_tags=$(grep -c -E '^[EW]: ' <<<"$tags" || true)
for tag in "${explained_tags[@]}"; do
    tags=$(grep -v -E "^W: [^:]+: $tag( |\$)" <<<"$tags" || true)
done
if [[ -n "$tags" ]]; then
    echo "lintian found:"; echo "$tags"
    failed=1
else
    echo "lintian: no error, no warning ($all_tags explained in docs/dev/packaging.md)"
fi

dpkg-deb -x "$deb" "$work/root"
while IFS= read -r -d '' program; do
    if report=$(hardening-check "${hardening_options[@]}" --nocfprotection "$program" 2>&1); then
        echo "hardening-check ${program#"$work/root"}:"; sed 1d <<<"$report"
    else
        echo "hardening-check failed:"; echo "$report"
        failed=1
    fi
done < <(find "$work/root/usr/bin" -type f -print0)
exit $failed
