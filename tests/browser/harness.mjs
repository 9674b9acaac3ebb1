// Serves each shipped snippet as a page of its own and opens it in one of
// three engines: Chromium and Firefox through puppeteer, WebKitGTK's
// MiniBrowser through WebKitWebDriver. Every page the server hands out
// reports its errors back to the server, so that each engine can fail the
// test on them in the same way.
import { readFileSync, readdirSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const dataDir = fileURLToPath(new URL('../../data/', import.meta.url));

// Snippet files are code page 936 with CR LF; the first line is the title,
// the rest is what users paste into <body>.
export function snippetCode(file) {
    const text = new TextDecoder('gbk', { fatal: true }).decode(readFileSync(path.join(dataDir, file)));
    const lineEnd = text.indexOf('\r\n');
    if (lineEnd < 0)
        throw new Error(`${file} has no title line`);
    return text.slice(lineEnd + 2);
}

export function snippetFiles() {
    return readdirSync(dataDir, { recursive: true })
        .filter((file) => file.endsWith('.nls'))
        .map((file) => file.split(path.sep).join('/'))
        .sort();
}

// Runs before anything else on every served page: reports errors, and the
// scripts that Content-Security-Policy refused, to the server.
function reporter() {
    // Synchronous, so that the server has it before the test looks.
    const report = (message) => {
        const body = `${location.href}: ${message}`;
        try {
            const request = new XMLHttpRequest();
            request.open('POST', '/report', false);
            request.send(body);
        } catch {
            navigator.sendBeacon('/report', body);
        }
    };
    addEventListener('error', (event) => report(event.message || `failed to load ${event.target.src ?? event.target}`), true);
    addEventListener('load', () => navigator.sendBeacon('/loaded', location.href));
    addEventListener('unhandledrejection', (event) => report(`unhandled rejection: ${event.reason}`));
    addEventListener('securitypolicyviolation', (event) =>
        report(`Content-Security-Policy refused ${event.effectiveDirective}: ${event.sample || event.blockedURI}`));
    const consoleError = console.error;
    console.error = (...args) => {
        report(`console: ${args.join(' ')}`);
        consoleError.apply(console, args);
    };
}

// A stand-in for timers and the clock, so that countdowns run in no time:
// zendriloClock.runFor(ms) runs every timer due within ms, in order, and
// zendriloClock.fastForward(ms) jumps ahead and runs each due timer once,
// as a browser does after a tab slept.
function fakeClock() {
    const timers = new Map();
    let now = Date.now();
    let nextId = 1;
    const RealDate = Date;
    function FakeDate(...args) {
        if (!new.target)
            return new RealDate(now).toString();
        return args.length ? new RealDate(...args) : new RealDate(now);
    }
    FakeDate.prototype = RealDate.prototype;
    FakeDate.now = () => now;
    FakeDate.parse = RealDate.parse;
    FakeDate.UTC = RealDate.UTC;
    window.Date = FakeDate;
    const start = performance.now();
    const startNow = now;
    performance.now = () => start + (now - startNow);
    const add = (callback, delay, args, repeat) => {
        const id = nextId++;
        const interval = Math.max(0, Number(delay) || 0);
        timers.set(id, { callback, at: now + interval, interval, args, repeat });
        return id;
    };
    window.setTimeout = (callback, delay, ...args) => add(callback, delay, args, false);
    window.setInterval = (callback, delay, ...args) => add(callback, delay, args, true);
    window.clearTimeout = window.clearInterval = (id) => { timers.delete(id); };
    const fire = (id, timer) => {
        if (timer.repeat)
            timer.at += Math.max(timer.interval, 1);
        else
            timers.delete(id);
        if (typeof timer.callback === 'function')
            timer.callback(...timer.args);
    };
    const due = (until) => {
        let first;
        for (const [id, timer] of timers) {
            if (timer.at <= until && (!first || timer.at < first[1].at))
                first = [id, timer];
        }
        return first;
    };
    Object.defineProperty(window, 'zendriloClock', {
        value: {
            runFor(ms) {
                const until = now + ms;
                for (let next = due(until); next; next = due(until)) {
                    now = Math.max(now, next[1].at);
                    fire(...next);
                }
                now = until;
            },
            fastForward(ms) {
                now += ms;
                for (const [id, timer] of [...timers]) {
                    if (timer.at <= now && timers.has(id)) {
                        if (timer.repeat)
                            timer.at = now;
                        fire(id, timer);
                    }
                }
            },
        },
    });
}

const scriptOf = (fn, arg) => `(${fn})(${arg === undefined ? '' : JSON.stringify(arg)});`;

// /snippet/<file>?v=<n> is a page holding only that snippet, as variant n
// made it (see page()); /all holds every snippet; /plain/<name> is an empty
// page to navigate from; /slow/<name> is one that answers late after its
// first visit. Every request is counted, to see reloads. The snippets'
// sample address of another site is served from a second address.
export async function startServer(port = 0) {
    const requests = new Map();
    const reports = [];
    const loads = new Map();
    const variants = [];
    let otherSite;
    const server = http.createServer((request, response) => {
        const url = new URL(request.url, 'http://127.0.0.1');
        requests.set(url.pathname, (requests.get(url.pathname) ?? 0) + 1);
        if (url.pathname === '/report' || url.pathname === '/loaded') {
            let body = '';
            request.on('data', (chunk) => { body += chunk; });
            request.on('end', () => {
                if (url.pathname === '/report')
                    reports.push(body);
                else
                    loads.set(body, (loads.get(body) ?? 0) + 1);
                // A page in a sandboxed frame reports from an opaque origin.
                response.writeHead(204, { 'access-control-allow-origin': '*' });
                response.end();
            });
            return undefined;
        }
        const variant = variants[Number(url.searchParams.get('v'))] ?? {};
        const nonce = variant.csp ? `n${Math.random().toString(36).slice(2)}` : '';
        const type = variant.xhtml ? 'application/xhtml+xml' : 'text/html';
        const headers = { 'content-type': `${type}; charset=utf-8`, 'cache-control': 'no-store', ...variant.headers };
        if (variant.csp === 'scripts') {
            // Only scripts with the nonce; connect-src and img-src let the
            // reports and the browser's request for the site's icon through.
            headers['content-security-policy'] = `default-src 'none'; script-src 'nonce-${nonce}'; connect-src 'self'; img-src 'self'`;
        } else if (variant.csp) {
            headers['content-security-policy'] = `script-src 'nonce-${nonce}'; style-src 'nonce-${nonce}'; object-src 'none'; base-uri 'none'`;
        }
        const nonceAttribute = nonce ? ` nonce="${nonce}"` : '';
        // The test's own scripts are no XML; the snippets' are.
        const cdata = (code) => (variant.xhtml ? `//<![CDATA[\n${code}\n//]]>` : code);
        const head = [reporter, ...(variant.clock ? [fakeClock] : [])].map((fn) => scriptOf(fn))
            .concat((variant.init ?? []).map(({ script, arg }) => scriptOf(script, arg)))
            .map((code) => `<script${nonceAttribute}>${cdata(code)}</script>`).join('');
        const send = (status, body, sendHeaders = headers) => {
            response.writeHead(status, sendHeaders);
            response.end(body);
        };
        // A page author with a policy gives each of the snippet's elements the page's nonce.
        const prepare = (code) => {
            let html = variant.edit ? variant.edit(code) : code;
            html = html.replaceAll("'https://www.example.com/'", `'${otherSite}/plain/stand-in'`);
            const elements = variant.csp === 'scripts' ? /<(script)>/g : /<(script|style)>/g;
            return nonce ? html.replace(elements, `<$1${nonceAttribute}>`) : html;
        };
        const page = (body, title = '') => (variant.xhtml
            ? `<?xml version="1.0" encoding="utf-8"?>\n<html xmlns="http://www.w3.org/1999/xhtml"><head><title>${title}</title>${head}</head><body>${body}</body></html>`
            : `<!doctype html><meta charset=utf-8>${title && `<title>${title}</title>`}${head}<body>${body}</body>`);
        if (url.pathname.startsWith('/snippet/')) {
            let code;
            try {
                code = snippetCode(url.pathname.slice('/snippet/'.length));
            } catch {
                return send(404, 'no such snippet');
            }
            return send(200, page(prepare(code)));
        }
        if (url.pathname === '/all')
            return send(200, page(prepare(snippetFiles().map(snippetCode).join('\n'))));
        if (url.pathname.startsWith('/plain/'))
            return send(200, page(`<p>${url.pathname}</p>`, 'plain'));
        if (url.pathname.startsWith('/slow/')) {
            const delay = requests.get(url.pathname) > 1 ? 2000 : 0;
            return setTimeout(() => send(200, page(`<p>${url.pathname}</p>`, 'slow')), delay);
        }
        send(url.pathname === '/favicon.ico' ? 204 : 404, '', {});
    });
    const listen = (host, at) => new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(at, host, resolve);
    });
    await listen('127.0.0.1', port);
    const origin = `http://127.0.0.1:${server.address().port}`;
    // 127.0.0.2 is another site to the browser, and the same loopback here.
    // Its pages report their loads to the first address.
    const other = http.createServer((request, response) => {
        response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
        response.end(`<!doctype html><meta charset=utf-8><title>stand-in</title><p>stand-in<script>
            addEventListener('load', () => navigator.sendBeacon('${origin}/loaded', location.href));</script>`);
    });
    await new Promise((resolve) => other.listen(port ? port + 1 : 0, '127.0.0.2', resolve));
    otherSite = `http://127.0.0.2:${other.address().port}`;
    return {
        origin,
        otherSite,
        // The address of a snippet's page. Options: edit(html) gives the
        // snippet as a user adapted it; init: scripts [{script, arg}] that
        // run first; clock: fake timers; csp: a strict policy with nonces,
        // or 'scripts': one that allows nothing but scripts, whose author
        // gave the nonce to <script> alone; xhtml: served as
        // application/xhtml+xml; headers: more response headers.
        url(file, options = {}) {
            variants.push(options);
            return `${origin}/snippet/${file}?v=${variants.length - 1}`;
        },
        // The same for /all and /plain/<name>.
        pageUrl(pathname, options = {}) {
            variants.push(options);
            return `${origin}${pathname}?v=${variants.length - 1}`;
        },
        requestCount: (pathname) => requests.get(pathname) ?? 0,
        // How often a page at this address fired its load event; asking the
        // server, not the page, is safe while the page goes away.
        loadCount: (href) => loads.get(href) ?? 0,
        // The reports since the last call.
        takeReports: () => reports.splice(0),
        close: () => Promise.all([server, other].map((s) => new Promise((resolve) => {
            s.closeAllConnections();
            s.close(resolve);
        }))),
    };
}
