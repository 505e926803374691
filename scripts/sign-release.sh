#!/usr/bin/env bash
# Signs a release package for the self-update. The signature's trusted comment, which the key signs
# together with the signature, names the package's version and platform target:
#
#   file:zorvik-<version>-<target> version:<version> target:<target>
#
# The updater installs a package only when that version is the one its manifest offers and newer
# than the running program, and that target is the running program's platform.
#
#   scripts/sign-release.sh -s <secret key file> <package> <version> <target>
#
# <target> is "<platform>-<architecture>": linux-x86_64, windows-x86_64, linux-aarch64, ...
# Writes <package>.minisig and prints the manifest's "signature" value (the Base64 form of that
# file) on standard output. The secret key stays with whoever releases; minisign asks for its
# password when it has one.
set -euo pipefail

usage() {
  echo "usage: $0 -s <secret key file> <package> <version> <target>" >&2
  exit 2
}

key=""
while getopts "s:" opt; do
  case "$opt" in
    s) key="$OPTARG" ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[[ $# -eq 3 && -n "$key" ]] || usage
package="$1" version="$2" target="$3"

# The updater reads the comment as space-separated "name:value" words: neither value may hold a
# space, and a version that is not semantic would be refused by every updater.
if [[ ! "$version" =~ ^(0|[1-9][0-9]*)\.(0|[1-9][0-9]*)\.(0|[1-9][0-9]*)(-[0-9A-Za-z.-]+)?(\+[0-9A-Za-z.-]+)?$ ]]; then
  echo "$0: \"$version\" is not a semantic version (1.2.0, 1.2.0-beta.1)" >&2
  exit 2
fi
if [[ ! "$target" =~ ^[a-z0-9_]+-[a-z0-9_]+$ ]]; then
  echo "$0: \"$target\" is not a target of the form <platform>-<architecture> (linux-x86_64)" >&2
  exit 2
fi
[[ -f "$package" ]] || { echo "$0: no package file $package" >&2; exit 2; }
[[ -f "$key" ]] || { echo "$0: no secret key file $key" >&2; exit 2; }

minisign -S -s "$key" -m "$package" -x "$package.minisig" \
  -t "file:zorvik-$version-$target version:$version target:$target" >&2
base64 -w0 "$package.minisig"
echo
