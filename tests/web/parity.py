#!/usr/bin/python3
"""The browser's build of the game against the desktop's: every golden case run headless by
both, the node build of the runner and the native binary. Their dumps, events and saved files
must be the same bytes, and their screenshots within 2/255 of each other on every channel.

usage: parity.py NATIVE_BINARY NODE_RUNNER_JS ASSETS_DIR GOLDEN_DIR WORK_DIR
"""
import os
import shlex
import shutil
import subprocess
import sys

from PIL import Image, ImageChops

TOLERANCE = 2


def run(command, case, data, out, args, frames):
    shutil.rmtree(data, ignore_errors=True)
    if os.path.isdir(os.path.join(case, 'data')):
        shutil.copytree(os.path.join(case, 'data'), data)
    else:
        os.makedirs(data)
    os.makedirs(out, exist_ok=True)
    dump_at = sorted(set(range(1, frames + 1, 10)) | {frames})
    full = command + ['--headless', '--data-dir', data, '--input', os.path.join(case, 'input.txt'),
                      '--events', os.path.join(out, 'events.jsonl'),
                      '--dump', os.path.join(out, 'dump.jsonl'),
                      '--dump-at', ','.join(map(str, dump_at)),
                      '--screenshot', os.path.join(out, 'last.png')] + args
    done = subprocess.run(full, capture_output=True, text=True, timeout=300)
    return done.returncode, done.stderr


def same_bytes(a, b):
    with open(a, 'rb') as fa, open(b, 'rb') as fb:
        return fa.read() == fb.read()


def compare(name, native_out, node_out, native_data, node_data):
    faults = []
    for f in ('dump.jsonl', 'events.jsonl'):
        if not same_bytes(os.path.join(native_out, f), os.path.join(node_out, f)):
            faults.append(f'{f} differs')
    saved = sorted(set(os.listdir(native_data)) | set(os.listdir(node_data)))
    for f in saved:
        a, b = os.path.join(native_data, f), os.path.join(node_data, f)
        if not (os.path.isfile(a) and os.path.isfile(b) and same_bytes(a, b)):
            faults.append(f'saved {f} differs')
    a = Image.open(os.path.join(native_out, 'last.png')).convert('RGB')
    b = Image.open(os.path.join(node_out, 'last.png')).convert('RGB')
    if a.size != b.size:
        faults.append(f'screenshot sizes {a.size} and {b.size}')
    else:
        worst = max(high for _, high in ImageChops.difference(a, b).getextrema())
        if worst > TOLERANCE:
            faults.append(f'screenshot pixels up to {worst}/255 apart')
    return faults


def main():
    native, node_js, assets, golden, work = sys.argv[1:6]
    node = ['node', '--no-experimental-fetch', node_js]
    failed = 0
    for name in sorted(os.listdir(golden)):
        case = os.path.join(golden, name)
        if not os.path.isfile(os.path.join(case, 'args')):
            continue
        with open(os.path.join(case, 'args')) as f:
            args = shlex.split(f.read()) + ['--assets', assets]
        frames = int(args[args.index('--frames') + 1])
        results = {}
        for who, command in (('native', [native]), ('node', node)):
            data, out = os.path.join(work, name, who, 'data'), os.path.join(work, name, who, 'out')
            code, err = run(command, case, data, out, args, frames)
            results[who] = (code, data, out, err)
        faults = []
        if results['native'][0] != results['node'][0]:
            faults.append(f"exit codes {results['native'][0]} and {results['node'][0]} "
                          f"({results['node'][3].strip()})")
        else:
            faults = compare(name, results['native'][2], results['node'][2],
                             results['native'][1], results['node'][1])
        print(f"{'ok  ' if not faults else 'FAIL'} {name}" + (': ' + '; '.join(faults) if faults else ''))
        failed += bool(faults)
    sys.exit(1 if failed else 0)


if __name__ == '__main__':
    main()
