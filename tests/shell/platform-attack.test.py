#!/usr/bin/env python3
# Hostile and odd input on the channel, from the shell's own page: one huge message, deep nesting, a
# flood of calls in flight at once, texts with NULs, lone surrogates and characters outside the
# basic plane, store names and keys with path characters, window labels and sizes a page may send,
# and a page that reloads itself over and over. Every call settles with the right answer or a clear
# refusal, nothing lands outside the application's data folder, and the shell answers afterwards.
import json, os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from zshell import Shell, until, check

OUTCOME = """const z = window.__ZORVIK__;
  const outcome = (p) => p.then((v) => ({ ok: v }), (e) => ({ err: String(e) }));"""


def page(sh, body, timeout=300):
    return sh.eval("login", OUTCOME + body, timeout=timeout)


def alive(sh):
    check(page(sh, "return await z.invoke('greet', { name: 'still' })") == "Hello, still!", 'page(sh, "return await z.invoke(\'greet\', { name: \'still\' })") == "Hello, still!"')


with Shell() as sh:
    sh.start_login()
    data = os.path.join(sh.home, ".local/share/com.zorvik.app")

    # One huge message: 16 MiB of name comes back whole.
    got = page(sh, """const name = 'ab'.repeat(8 << 20);
      const r = await outcome(z.invoke('greet', { name }));
      return r.ok ? { len: r.ok.length, same: r.ok === 'Hello, ' + name + '!' } : r""")
    check(got == {"len": (16 << 20) + 8, "same": True}, got)
    alive(sh)

    # Deep nesting, raw and through invoke: refused by its depth, never parsed down to the bottom.
    got = page(sh, """const h = window.webkit.messageHandlers.zorvik;
      const raw = async (v) => { const r = await h.postMessage(v); return r && r.error };
      const N = 1000000;
      let d = 'x'; for (let i = 0; i < 3000; i++) d = [d];
      return [await raw('{"cmd":"greet","args":{"name":"x","d":' + '['.repeat(N) + ']'.repeat(N) + '}}'),
              await raw('['.repeat(N)),
              await raw('{"cmd":"greet","args":' + '{"a":'.repeat(N) + '1' + '}'.repeat(N) + '}'),
              (await outcome(z.invoke('greet', { name: 'y', d }))).err]""")
    check(got == ["malformed command message: JSON nested deeper than 512 levels"] * 4, got)
    alive(sh)

    # 10,000 calls in flight at once, mixed: answers, unknown commands, refusals, bad arguments.
    got = page(sh, """const kinds = [
        [() => z.invoke('greet', { name: 'n' }), { ok: 'Hello, n!' }],
        [() => z.invoke('plugin:store|clear', {}), { err: 'Command plugin:store|clear not allowed by ACL' }],
        [() => z.invoke('nope', {}), { err: 'Command nope not found' }],
        [() => z.invoke('greet', [1]), { err: 'invalid args for command greet: expected a JSON object, got array' }],
      ];
      const runs = Array.from({ length: 10000 }, (_, i) => kinds[i % kinds.length]);
      const all = await Promise.all(runs.map(([call]) => outcome(call())));
      const wrong = all.map((r, i) => [r, runs[i][1]]).filter(([r, want]) => JSON.stringify(r) !== JSON.stringify(want));
      return { n: all.length, wrong: wrong.slice(0, 3) }""")
    check(got == {"n": 10000, "wrong": []}, got)
    alive(sh)

    # Odd texts: exact echo, or (lone surrogates, which JSON cannot carry as text) a clear refusal.
    got = page(sh, """const names = ['a\\u0000b', '\\u{1F600}\\u{10FFFF}', '\\uFEFF\\u202Eabc', '\\uFFFF', 'é'.normalize('NFD')];
      const echo = [];
      for (const name of names) echo.push((await z.invoke('greet', { name })) === 'Hello, ' + name + '!');
      const lone = [];
      for (const name of ['\\uD800', 'x\\uDC00y', '\\uDBFF\\uDBFF'])
        lone.push(await outcome(z.invoke('greet', { name })));
      return { echo, lone }""")
    check(got["echo"] == [True] * 5, got)
    check(all("err" in r and r["err"] for r in got["lone"]), got)
    alive(sh)

    # Store names with path characters stay inside the data folder or are refused; keys are only keys.
    got = page(sh, """const out = {};
      for (const path of ['../escape.json', '/tmp/escape.json', 'a\\u0000/../../escape.json', 'x\\u0000.json',
                          '', '.', 'sub/', 'sub/inner.json'])
        out[path.slice(0, 40)] = await outcome(z.invoke('plugin:store|load', { path }));
      const rid = out['sub/inner.json'].ok;
      for (const key of ['../k', '/etc/passwd', 'a\\u0000b', '\\u{1F600}', ''])
        await z.invoke('plugin:store|set', { rid, key, value: key });
      await z.invoke('plugin:store|save', { rid });
      // A name longer than the file system takes: the save says so.
      const long = await z.invoke('plugin:store|load', { path: 'a'.repeat(5000) + '.json' });
      await z.invoke('plugin:store|set', { rid: long, key: 'k', value: 1 });
      out.long = await outcome(z.invoke('plugin:store|save', { rid: long }));
      out.keys = [];
      for (const key of ['../k', '/etc/passwd', 'a\\u0000b', '\\u{1F600}', ''])
        out.keys.push((await z.invoke('plugin:store|get', { rid, key }))[0]);
      return out""")
    loaded = [(path, r) for path, r in got.items() if path not in ("keys", "long", "sub/inner.json") and "err" not in r]
    check(not loaded, loaded)
    check("ok" in got["sub/inner.json"] and "err" in got["long"], got)
    check(got["keys"] == ["../k", "/etc/passwd", "a\u0000b", "\U0001F600", ""], got["keys"])
    with open(os.path.join(data, "sub/inner.json"), encoding="utf-8") as f:
        check(json.load(f)["../k"] == "../k", 'json.load(f)["../k"] == "../k"')
    escaped = [p for p in (os.path.join(sh.home, ".local/share/escape.json"), "/tmp/escape.json",
                           os.path.join(sh.dir, "escape.json")) if os.path.exists(p)]
    check(not escaped, escaped)
    alive(sh)

    # Window labels and sizes a page may send: refused with a reason, or a window that opens.
    got = page(sh, """const out = [];
      const make = (options) => outcome(z.invoke('plugin:webview|create_webview_window',
        { options: Object.assign({ url: '/login', width: 300, height: 200, visible: false }, options) }));
      for (const label of ['', 'login', 'a\\u0000b', '../../x', 'x'.repeat(10000), '\\u{1F600}', ' '])
        out.push([label.slice(0, 12), await make({ label })]);
      out.push(['huge', await make({ label: 'huge', width: 1e300, height: 1e300, minWidth: 1e300, x: -1e300, y: 1e300 })]);
      out.push(['nan', await make({ label: 'nan', width: 'wide' })]);
      out.push(['windows', { ok: await z.invoke('plugin:window|get_all_windows') }]);
      return out""")
    results = dict((k, v) for k, v in got)
    check("err" in results[""] and "err" in results["login"] and "err" in results["nan"], str(got)[:400])
    windows = results["windows"]["ok"]
    created = {label for label, r in got if "ok" in r and label != "windows"}
    check("huge" in windows and {l[:12] for l in windows} == created | {"login"}, str(windows)[:400])
    for label in windows:  # every label the shell holds answers a command addressed to it
        if label != "login":
            page(sh, f"return await z.invoke('plugin:window|close', {{ label: {json.dumps(label)} }})")
    until(lambda: sh.cmd("windows") == ["login"], "only the window login after closing the others")
    alive(sh)

    # A page that reloads itself 40 times, calling the shell on each start.
    n = sh.mark()
    page(sh, """sessionStorage.setItem('reloads', '0');
      setTimeout(() => location.reload(), 0); return true""")
    for i in range(40):
        sh.wait(since=n, type="load", label="login", phase="committed", timeout=60)
        n = sh.mark()
        again = "setTimeout(() => location.reload(), 0);" if i < 39 else ""
        page(sh, f"""const k = +sessionStorage.getItem('reloads') + 1; sessionStorage.setItem('reloads', String(k));
          z.invoke('greet', {{ name: 'r' }}); {again} return k""")
    check(page(sh, "return [await z.invoke('greet', { name: 'still' }), sessionStorage.getItem('reloads')]") == \
        ["Hello, still!", "40"], 'page(sh, "return [await z.invoke(\'greet\', { name: \'still\' }), sessionStorage.getItem(\'reloads\')]") == \\ ["Hello, still!", "40"]')
    check(not [l for l in sh.lines() if '"web-process-terminated"' in l and '"crashed"' in l], 'not [l for l in sh.lines() if \'"web-process-terminated"\' in l and \'"crashed"\' in l]')
    print("ok: huge, flooded and odd calls, store names, window labels and a reload loop leave the shell answering")
